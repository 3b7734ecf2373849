// The game binary, killed with SIGKILL at chosen instants of scripted sessions (to a claim,
// to a verdict left unclaimed, to two skips), then started again on the same data folder:
// the store is intact, nothing was moved aside, and nothing the player was shown is lost.
//
// The instants come from a fixed seed: a share of each session's length measured by an
// unkilled run of the same script, or a delay of at most 20 ms after the step line that
// shows a claim (or the reward dialog). The game prints a step line after the frame that
// made it, and that frame's records are committed before the line is written, so what a
// line shows must survive a kill at any later instant.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "support/ScratchDir.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

const fs::path kGame = BT_GAME_BINARY;
const fs::path kScripts = fs::path(BT_SOURCE_DIR) / "tests" / "reliability" / "scripts";
constexpr const char* kSeed = "5489";
// A restart's length: the loading scene, the main scene, and a reward kept from the last run
// on screen (it opens about 5.5 s in).
constexpr int kRestartFrames = 420;

// What one step line of the main scene shows.
struct Shown {
  int level = 0;
  bool right = false;  // the verdict effect is on screen
  // The reward dialog's amounts as printed ("gold:220000,diamond:684"); empty: no dialog.
  std::string reward;
  double rewardGold = 0;
  double gold = 0;
  double diamond = 0;
};

// The amount as the top bar shows it: digits with "," between thousands.
double Amount(std::string text) {
  std::erase(text, ',');
  return std::strtod(text.c_str(), nullptr);
}

std::optional<Shown> ParseStep(const std::string& line) {
  if (line.rfind("scene=MainScene ", 0) != 0) return std::nullopt;
  Shown s;
  std::istringstream in(line);
  std::string word;
  bool haveGold = false;
  while (in >> word) {
    const size_t eq = word.find('=');
    if (eq == std::string::npos) continue;
    const std::string key = word.substr(0, eq), value = word.substr(eq + 1);
    if (key == "level") s.level = std::atoi(value.c_str());
    if (key == "verdict") s.right = value == "right";
    if (key == "gold") {
      s.gold = Amount(value);
      haveGold = true;
    }
    if (key == "diamond") s.diamond = Amount(value);
    if (key == "reward") {
      s.reward = value;
      const size_t colon = value.find(':'), comma = value.find(',');
      if (colon != std::string::npos) s.rewardGold = Amount(value.substr(colon + 1, comma - colon - 1));
    }
  }
  if (s.level <= 0 || !haveGold) return std::nullopt;
  return s;
}

// The line after `before` shows a claim: the dialog is gone and the balances went up.
bool IsClaim(const Shown& before, const Shown& after) {
  return !before.reward.empty() && after.reward.empty() && (after.gold > before.gold || after.diamond > before.diamond);
}

enum class Trigger {
  Start,   // the delay counts from the start of the process
  Claim,   // ... from the first step line that shows a claim
  Reward,  // ... from the first step line that shows the reward dialog
};

struct Outcome {
  std::vector<std::string> lines;  // step lines read before the end (or the kill)
  bool killed = false;             // SIGKILL ended it
  int exitCode = -1;               // when it ended by itself
  double seconds = 0;
};

// Starts the game on `dataDir` with `script` (for `frames` when given); with a delay, kills
// it `delay` after the trigger. Its log goes to `logFile`.
Outcome Play(const fs::path& dataDir, const fs::path& script, const fs::path& logFile, Trigger trigger,
             std::optional<Clock::duration> delay, int frames = 0) {
  std::vector<std::string> args = {kGame.string(), "--headless",     "--seed",  kSeed,
                                   "--data-dir",   dataDir.string(), "--input", script.string()};
  if (frames > 0) args.insert(args.end(), {"--frames", std::to_string(frames)});
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  int fds[2];
  if (pipe(fds) != 0) throw std::runtime_error("pipe failed");
  const int log = open(logFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  const auto start = Clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(fds[1], STDOUT_FILENO);
    dup2(log, STDERR_FILENO);
    close(fds[0]);
    close(fds[1]);
    execv(argv[0], argv.data());
    _exit(127);
  }
  close(fds[1]);
  close(log);
  if (pid < 0) throw std::runtime_error("fork failed");

  Outcome run;
  std::optional<Clock::time_point> deadline;
  if (delay && trigger == Trigger::Start) deadline = start + *delay;
  std::optional<Shown> previous;
  std::string pending;
  bool open = true;
  while (open) {
    int timeout = 60'000;  // a session that prints nothing for a minute has hung
    if (deadline) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(*deadline - Clock::now()).count();
      timeout = static_cast<int>(std::max<long long>(0, left));
    }
    pollfd p{fds[0], POLLIN, 0};
    const int ready = poll(&p, 1, timeout);
    if (ready > 0) {
      char buffer[4096];
      const ssize_t n = read(fds[0], buffer, sizeof buffer);
      if (n <= 0) {
        open = false;
      } else {
        pending.append(buffer, static_cast<size_t>(n));
        for (size_t nl; (nl = pending.find('\n')) != std::string::npos;) {
          run.lines.push_back(pending.substr(0, nl));
          pending.erase(0, nl + 1);
          const std::optional<Shown> now = ParseStep(run.lines.back());
          if (!now) continue;
          if (delay && !deadline && previous &&
              ((trigger == Trigger::Claim && IsClaim(*previous, *now)) ||
               (trigger == Trigger::Reward && previous->reward.empty() && !now->reward.empty()))) {
            // value_or, not *delay: GCC 12 at -O2 reports the engaged optional's value as
            // maybe uninitialized (and -Werror makes that fatal).
            deadline = Clock::now() + delay.value_or(Clock::duration::zero());
          }
          previous = now;
        }
      }
    } else if (ready == 0 && !deadline) {
      ADD_FAILURE() << "the game printed nothing for a minute";
      deadline = Clock::now();
    }
    if (deadline && Clock::now() >= *deadline) {
      kill(pid, SIGKILL);
      deadline.reset();
      delay.reset();
    }
  }
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  run.seconds = std::chrono::duration<double>(Clock::now() - start).count();
  run.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
  if (WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
  return run;
}

std::vector<Shown> Steps(const Outcome& run) {
  std::vector<Shown> out;
  for (const std::string& line : run.lines) {
    if (std::optional<Shown> s = ParseStep(line)) out.push_back(*s);
  }
  return out;
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& l : lines) out += "  " + l + "\n";
  return out;
}

// SQLite's own check of the whole file, and no damaged record kept aside in it.
void ExpectIntactStore(const fs::path& db) {
  sqlite3* handle = nullptr;
  ASSERT_EQ(sqlite3_open_v2(db.c_str(), &handle, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK) << db;
  std::vector<std::string> answers;
  auto collect = [](void* out, int, char** values, char**) {
    static_cast<std::vector<std::string>*>(out)->push_back(values[0] != nullptr ? values[0] : "NULL");
    return 0;
  };
  char* error = nullptr;
  EXPECT_EQ(sqlite3_exec(handle, "PRAGMA integrity_check", collect, &answers, &error), SQLITE_OK) << error;
  sqlite3_free(error);
  EXPECT_EQ(answers, std::vector<std::string>{"ok"});
  answers.clear();
  EXPECT_EQ(sqlite3_exec(handle, "SELECT key FROM preferences WHERE key LIKE '%.corrupt-%'", collect, &answers, &error),
            SQLITE_OK)
      << error;
  sqlite3_free(error);
  EXPECT_TRUE(answers.empty()) << "a record was kept aside as damaged: " << answers.front();
  sqlite3_close(handle);
}

struct Scenario {
  const char* name;
  const char* script;
  Trigger trigger;
  int kills;
  double maxDelayMs;  // with a trigger; without one, instants spread over the whole session
  uint32_t seed;
};

void PrintTo(const Scenario& sc, std::ostream* os) { *os << sc.name; }

class KillLoop : public ::testing::TestWithParam<Scenario> {};

TEST_P(KillLoop, EveryRestartKeepsWhatThePlayerWasShown) {
  const Scenario& sc = GetParam();
  bt_test::ScratchDir work;
  const fs::path script = kScripts / sc.script;
  const fs::path idle = kScripts / "idle.txt";

  // The session unkilled: how long it runs, and the most it can ever pay.
  const Outcome reference = Play(work / "reference", script, work / "reference.log", Trigger::Start, std::nullopt);
  ASSERT_EQ(reference.exitCode, 0) << "see " << (work / "reference.log") << "\n" << Joined(reference.lines);
  const std::vector<Shown> referenceSteps = Steps(reference);
  ASSERT_FALSE(referenceSteps.empty()) << Joined(reference.lines);
  double mostPaid = 0;  // balance and offer together, at any step of the whole session
  for (const Shown& s : referenceSteps) mostPaid = std::max(mostPaid, s.gold + s.rewardGold);

  std::mt19937 random(sc.seed);
  std::uniform_real_distribution<double> share(0.0, 1.0);
  int kills = 0;
  // How long a session runs varies with the machine's load: instants are drawn within the
  // shortest run seen so far, so a session that ended before its instant narrows the draw.
  double span = reference.seconds;
  for (int attempt = 0; kills < sc.kills && attempt < sc.kills * 4; ++attempt) {
    const fs::path data = work / ("data-" + std::to_string(attempt));
    const double ms = sc.trigger == Trigger::Start ? share(random) * span * 1000.0 : share(random) * sc.maxDelayMs;
    const auto delay = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double, std::milli>(ms));
    const Outcome killed = Play(data, script, work / "killed.log", sc.trigger, delay);
    if (!killed.killed) {  // it ended before the instant came; the next one is drawn
      span = std::min(span, killed.seconds);
      continue;
    }
    ++kills;
    SCOPED_TRACE("kill " + std::to_string(kills) + " after " + std::to_string(ms) + " ms; lines before it:\n" +
                 Joined(killed.lines));

    const Outcome again = Play(data, idle, work / "restart.log", Trigger::Start, std::nullopt, kRestartFrames);
    ASSERT_EQ(again.exitCode, 0) << "the restart failed; see " << (work / "restart.log");
    const std::string restartLog = bt_test::ScratchDir::Read(work / "restart.log");
    EXPECT_EQ(restartLog.find("[error]"), std::string::npos) << "the restart logged an error:\n" << restartLog;
    const std::vector<Shown> after = Steps(again);
    ASSERT_FALSE(after.empty()) << "the restart never reached the main scene:\n" << Joined(again.lines);
    const Shown now = after.back();

    for (const fs::directory_entry& f : fs::directory_iterator(data)) {
      const std::string name = f.path().filename().string();
      EXPECT_TRUE(name == "lock" || name == "prefs.db" || name == "prefs.db-wal" || name == "prefs.db-shm")
          << "a plain kill left " << name << " in the data folder (a store moved aside?)";
    }
    ExpectIntactStore(data / "prefs.db");

    // Never paid twice: what the restart holds and offers stays within the whole session's.
    EXPECT_LE(now.gold + now.rewardGold, mostPaid) << "restart shows: " << again.lines.back();
    const std::vector<Shown> before = Steps(killed);
    if (before.empty()) continue;
    double shownGold = 0, shownDiamond = 0;
    for (const Shown& s : before) {
      shownGold = std::max(shownGold, s.gold);
      shownDiamond = std::max(shownDiamond, s.diamond);
    }
    EXPECT_GE(now.gold, shownGold) << "the balance ran backwards";
    EXPECT_GE(now.diamond, shownDiamond) << "the balance ran backwards";
    const Shown& last = before.back();
    EXPECT_GE(now.level, last.level) << "the level ran backwards";
    for (size_t i = 1; i < before.size(); ++i) {
      if (IsClaim(before[i - 1], before[i])) {
        EXPECT_GT(now.level, before[i].level) << "a claimed level is to be played again";
        EXPECT_TRUE(now.reward.empty()) << "a claimed reward is offered again: " << now.reward;
      }
    }
    if (!last.reward.empty()) {
      // Either the claim landed after the last line read, or the same reward is offered.
      const bool claimed = now.level > last.level && now.gold >= last.gold + last.rewardGold;
      const bool offered = now.level == last.level && now.reward == last.reward;
      EXPECT_TRUE(claimed || offered) << "the reward shown before the kill (" << last.reward
                                      << ") is neither paid nor offered; restart shows: " << again.lines.back();
    }
  }
  EXPECT_EQ(kills, sc.kills) << "too many sessions ended before their instant";
  std::printf("%s: %d kills, reference session %.2f s\n", sc.name, kills, reference.seconds);
}

// 104 kills, 36 of them within 20 ms of a claim.
INSTANTIATE_TEST_SUITE_P(Sessions, KillLoop,
                         ::testing::Values(Scenario{"ClaimWithin20ms", "claim.txt", Trigger::Claim, 36, 20.0, 1},
                                           Scenario{"ClaimAnyInstant", "claim.txt", Trigger::Start, 14, 0.0, 2},
                                           Scenario{"VerdictUnclaimed", "verdict.txt", Trigger::Start, 14, 0.0, 3},
                                           Scenario{"RewardShownWithin20ms", "verdict.txt", Trigger::Reward, 13, 20.0,
                                                    4},
                                           Scenario{"TwoSkips", "skip.txt", Trigger::Start, 27, 0.0, 5}),
                         [](const ::testing::TestParamInfo<Scenario>& info) { return std::string(info.param.name); });

}  // namespace

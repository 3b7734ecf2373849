#pragma once

// The older front end's play scene: questions and hints of its levels, in two languages,
// from the text resource "InfoQuestion".

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/Component.h"
#include "framework/Session.h"

struct InfoQuestion {
  int _id = 0;
  std::string _strQuestion;  // first language
  std::string _strTips;
  std::string _strQuestion2;  // second language
  std::string _strTips2;
};

struct ListInfoQuestion {
  std::vector<InfoQuestion> InfoQuestions;
};

// Missing keys keep their defaults; a row of the wrong shape is skipped with an error.
void from_json(const nlohmann::json& j, ListInfoQuestion& list);

class FileControl : public engine::Behaviour {
 public:
  static constexpr const char* s_File_Info_Object = "config/InfoQuestion";
  // The first one created while none is alive.
  static inline Orvane::SessionPointer<FileControl> Instance;

  void Awake() override;
  void OnDestroy() override;

  // The row whose _id equals `level`, in the second language when idLanguage is not 0;
  // nothing when there is no such row.
  std::optional<std::string> GetQuestion(int level) const;
  std::optional<std::string> GetTips(int level) const;

  ListInfoQuestion listInfoQuestion;
  int idLanguage = 0;

 private:
  const InfoQuestion* Find(int level) const;
};

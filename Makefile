# The two commands of the README: `make play` and `make test`.
JOBS ?= $(shell nproc)
BUILD_TEST := build/test
BUILD_PLAY := build/release
BUILD_FUZZ := build/fuzz
BUILD_RELEASE_TESTS := build/release-tests
# Each fuzz target's run after the tests: a minute in CI, a short look otherwise.
FUZZ_SECONDS ?= $(if $(CI),60,10)
ARGS ?=

.PHONY: play test deps configure-test configure-play configure-fuzz fuzz bench release-tests clean

deps:
	@bash scripts/deps.sh

configure-test: deps
	@cmake -S . -B $(BUILD_TEST) -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-g -O1 -gz" -DBT_SANITIZE=ON >/dev/null

configure-fuzz: deps
	@cmake -S . -B $(BUILD_FUZZ) -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-g -O1" \
		-DBT_FUZZ=ON -DBT_TESTS=OFF -DBT_BENCH=OFF >/dev/null

configure-play: deps
	@cmake -S . -B $(BUILD_PLAY) -DCMAKE_BUILD_TYPE=Release -DBT_TESTS=OFF >/dev/null

test: configure-test
	cmake --build $(BUILD_TEST) -j$(JOBS)
	cd $(BUILD_TEST) && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
		ctest --output-on-failure -j$(JOBS)
	$(MAKE) --no-print-directory fuzz

# The fuzz targets (fuzz/), built with clang and libFuzzer, FUZZ_SECONDS each.
fuzz: configure-fuzz
	cmake --build $(BUILD_FUZZ) -j$(JOBS) --target fuzz_targets
	FUZZ_SECONDS=$(FUZZ_SECONDS) JOBS=$(JOBS) bash scripts/fuzz.sh $(BUILD_FUZZ)

# The Release build with the tests (and benchmarks) on, built and not run: the optimiser
# warns where the Debug build does not, and -Werror makes that a broken build. CI builds it.
release-tests: deps
	@cmake -S . -B $(BUILD_RELEASE_TESTS) -DCMAKE_BUILD_TYPE=Release -DBT_TESTS=ON >/dev/null
	cmake --build $(BUILD_RELEASE_TESTS) -j$(JOBS)

play: configure-play
	cmake --build $(BUILD_PLAY) -j$(JOBS) --target brainteaser
	./$(BUILD_PLAY)/app/brainteaser $(ARGS)

bench: configure-play
	cmake --build $(BUILD_PLAY) -j$(JOBS)
	@for b in $(BUILD_PLAY)/bench/*_bench; do [ -x "$$b" ] && "$$b"; done; true

clean:
	rm -rf build

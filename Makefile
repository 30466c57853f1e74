# The two commands of the README: `make run` builds and starts the game, `make test` builds and runs
# every test. Both install missing Debian packages first (as root; otherwise they say what to run).
# `make run` builds only the program and its data, so the window opens without waiting for the
# tests and benchmarks; `make build` and `make test` build everything.
#
# `make test` runs three builds, each in its own folder:
#   build/       the game as shipped: unit tests, end-to-end tests of bin/tolvane under Xvfb;
#   build-asan/  AddressSanitizer + UndefinedBehaviorSanitizer: the unit tests again and a
#                leak-checked game session (its own tolvane stays in build-asan/bin, not in bin/);
#   build-fuzz/  clang + libFuzzer: a short run of each fuzz target over its committed seed corpus.
# `make fuzz` runs the fuzz targets for longer; `make perf` measures the game against a bare window.
BUILD ?= build
ASAN_BUILD ?= build-asan
FUZZ_BUILD ?= build-fuzz
JOBS ?= $(shell nproc)
FUZZ_SECONDS ?= 600

# What the game needs to run: the program and its data in bin/data (font, effects, music).
GAME_TARGETS = tolvane game_data

.PHONY: all deps configure build build-game build-asan build-fuzz run test bench perf fuzz clean

all: build

deps:
	@tools/install-deps.sh

configure: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo

build: configure
	cmake --build $(BUILD) -j $(JOBS)

build-game: configure
	cmake --build $(BUILD) -j $(JOBS) --target $(GAME_TARGETS)

# Needs build/ first: it makes the data in bin/data that the sanitized tests read.
build-asan: build
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTOLVANE_SANITIZE=ON
	cmake --build $(ASAN_BUILD) -j $(JOBS)

build-fuzz: build
	cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTOLVANE_FUZZ=ON \
	      -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
	cmake --build $(FUZZ_BUILD) -j $(JOBS)

run: build-game
	bin/tolvane

test: build build-asan build-fuzz
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)
	cd $(ASAN_BUILD) && UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure -j $(JOBS)
	cd $(FUZZ_BUILD) && ctest --output-on-failure -j $(JOBS)

bench: build
	$(BUILD)/bench/tolvane_bench

perf: build
	bench/perf.sh $(BUILD)

# Long runs of every fuzz target side by side, FUZZ_SECONDS each; the inputs they find stay in
# build-fuzz/fuzz-long/<target>/corpus (and carry over to the next run), the committed seeds are
# untouched. A failing input is kept there as crash-* (see tests/fuzz/run.sh).
FUZZ_TARGETS = $(patsubst tests/fuzz/%.cpp,%,$(wildcard tests/fuzz/fuzz_*.cpp))
fuzz: build-fuzz
	@pids=; for t in $(FUZZ_TARGETS); do \
	    tests/fuzz/run.sh $(FUZZ_BUILD)/tests/fuzz/$$t tests/fuzz/corpus/$${t#fuzz_} \
	        $(FUZZ_BUILD)/fuzz-long/$$t $(FUZZ_SECONDS) >$(FUZZ_BUILD)/fuzz-long-$$t.log 2>&1 & pids="$$pids $$!"; \
	done; status=0; for p in $$pids; do wait $$p || status=1; done; \
	for t in $(FUZZ_TARGETS); do echo "$$t: $$(grep -E '^Done|deadly|ERROR' $(FUZZ_BUILD)/fuzz-long-$$t.log | head -n 3)"; done; \
	exit $$status

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD) bin/tolvane bin/data

# The two commands of the README: `make run` builds and starts the game, `make test` builds and runs
# every test. Both install missing Debian packages first (as root; otherwise they say what to run).
BUILD ?= build
JOBS ?= $(shell nproc)

.PHONY: all deps build run test bench fuzz clean

all: build

deps:
	@tools/install-deps.sh

build: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD) -j $(JOBS)

run: build
	bin/tolvane

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

bench: build
	$(BUILD)/bench/tolvane_bench

clean:
	rm -rf $(BUILD) bin/tolvane bin/data

# The two set-up commands of the README.
BUILD ?= build
JOBS ?= $(shell nproc)
SANITIZE ?= OFF
WERROR ?= OFF
# Extra ctest arguments, such as -L e2e or -LE e2e.
TEST_ARGS ?=

.PHONY: run test deps configure build perf fuzz clean

deps:
	@bash .ci/deps

configure: deps
	cmake -S . -B $(BUILD) -G Ninja -DGLIMMER_SANITIZE=$(SANITIZE) -DGLIMMER_WERROR=$(WERROR)

build: configure
	cmake --build $(BUILD) -j $(JOBS)

run: build
	cd $(BUILD)/run && ./glimmerdeep

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS) $(TEST_ARGS)

# Frame times and peak memory of the demonstration (tests/e2e/perf.sh), on
# only what it needs of the build; reported, never judged.
PERF_SECONDS ?= 60
perf: configure
	cmake --build $(BUILD) -j $(JOBS) --target glimmerdeep mkdata_output shotcmp datafile glimmer_framestamps
	PERF_OUT=$(abspath $(BUILD))/perf.txt bash tests/e2e/perf.sh $(BUILD) $(PERF_SECONDS)

# libFuzzer targets with clang; FUZZ_SECONDS per target.
FUZZ_SECONDS ?= 20
fuzz: deps
	CXX=clang++ CC=clang cmake -S . -B build-fuzz -G Ninja -DGLIMMER_FUZZ=ON -DGLIMMER_TESTS=OFF -DGLIMMER_BENCH=OFF -DGLIMMER_WERROR=$(WERROR)
	cmake --build build-fuzz -j $(JOBS)
	bash .ci/fuzz build-fuzz $(FUZZ_SECONDS)

clean:
	rm -rf $(BUILD) build-fuzz

# The two set-up commands of the README.
BUILD ?= build
JOBS ?= $(shell nproc)
SANITIZE ?= OFF
WERROR ?= OFF

.PHONY: run test deps configure build fuzz clean

deps:
	@bash .ci/deps

configure: deps
	cmake -S . -B $(BUILD) -G Ninja -DGLIMMER_SANITIZE=$(SANITIZE) -DGLIMMER_WERROR=$(WERROR)

build: configure
	cmake --build $(BUILD) -j $(JOBS)

run: build
	cd $(BUILD)/run && ./glimmerdeep

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# libFuzzer targets with clang; FUZZ_SECONDS per target.
FUZZ_SECONDS ?= 20
fuzz: deps
	CXX=clang++ CC=clang cmake -S . -B build-fuzz -G Ninja -DGLIMMER_FUZZ=ON -DGLIMMER_TESTS=OFF -DGLIMMER_BENCH=OFF -DGLIMMER_WERROR=$(WERROR)
	cmake --build build-fuzz -j $(JOBS)
	bash .ci/fuzz build-fuzz $(FUZZ_SECONDS)

clean:
	rm -rf $(BUILD) build-fuzz

# Thin front door over CMake. `make run` and `make test` do all set-up themselves.
JOBS ?= $(shell nproc)
RELEASE_DIR := build/release
TEST_DIR := build/test
BENCH_DIR := build/bench
# The artwork tools need Debian's python3-pil, which only the system interpreter sees.
PYTHON ?= $(if $(wildcard /usr/bin/python3),/usr/bin/python3,python3)

.PHONY: all deps build run test bench format clean contact-sheet

all: build

deps:
	@tools/setup-deps.sh

build: deps
	@cmake -S . -B $(RELEASE_DIR) -DCMAKE_BUILD_TYPE=Release -DNOMLET2_TESTS=OFF >/dev/null
	@cmake --build $(RELEASE_DIR) -j $(JOBS)

run: build
	$(RELEASE_DIR)/nomlet2

test: deps
	@cmake -S . -B $(TEST_DIR) -DCMAKE_BUILD_TYPE=Debug -DNOMLET2_SANITIZE=ON >/dev/null
	@cmake --build $(TEST_DIR) -j $(JOBS)
	@cd $(TEST_DIR) && ctest --output-on-failure -j $(JOBS)

bench: deps
	@cmake -S . -B $(BENCH_DIR) -DCMAKE_BUILD_TYPE=Release -DNOMLET2_TESTS=OFF -DNOMLET2_BENCH=ON >/dev/null
	@cmake --build $(BENCH_DIR) -j $(JOBS)
	$(BENCH_DIR)/bench/nomlet2_bench

# Every picture of the resource manifest at 3x on one page, for review.
contact-sheet: deps
	@$(PYTHON) tools/contact_sheet.py --manifest resources/manifest.txt --out build/contact-sheet.png

format:
	@git ls-files '*.cpp' '*.h' | xargs clang-format -i

clean:
	rm -rf build

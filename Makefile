# Thin front door over CMake. `make run` and `make test` do all set-up themselves.
JOBS ?= $(shell nproc)
RELEASE_DIR := build/release
TEST_DIR := build/test
RELEASE_TEST_DIR := build/release-test
BENCH_DIR := build/bench
TSAN_DIR := build/tsan
FUZZ_DIR := build/fuzz
FUZZ_SECONDS ?= 60
# Every C and C++ file in git: what `make format` writes and `make format-check` holds the tree to.
FORMATTED := git ls-files -z '*.cpp' '*.h' '*.c'
# clang-format 14 and no other, whatever `clang-format` comes first on PATH.
CLANG_FORMAT := tools/clang-format-14
# The artwork tools need Debian's python3-pil, which only the system interpreter sees.
PYTHON ?= $(if $(wildcard /usr/bin/python3),/usr/bin/python3,python3)

.PHONY: all deps build run test check-builds test-release bench fuzz fuzz-programs sound-check format format-check \
	clean contact-sheet golden-pictures

all: build

# The set-up runs once per command: the makes that `make test` starts are told it is done.
deps:
ifndef DEPS_DONE
	@tools/setup-deps.sh
endif

build: deps
	@cmake -S . -B $(RELEASE_DIR) -DCMAKE_BUILD_TYPE=Release -DNOMLET2_TESTS=OFF >/dev/null
	@cmake --build $(RELEASE_DIR) -j $(JOBS)

run: build
	$(RELEASE_DIR)/nomlet2

# What CI runs (.ci/run): the format, every build the README names compiled with warnings as errors, and
# every test in three builds. The builds come before the long test runs, so a broken one stops it early.
test: deps
	@$(MAKE) --no-print-directory format-check DEPS_DONE=1
	@$(MAKE) --no-print-directory check-builds DEPS_DONE=1
	@cmake -S . -B $(TEST_DIR) -DCMAKE_BUILD_TYPE=Debug -DNOMLET2_SANITIZE=ON -DNOMLET2_WERROR=ON >/dev/null
	@cmake --build $(TEST_DIR) -j $(JOBS)
	@cd $(TEST_DIR) && ctest --output-on-failure -j $(JOBS)
	@cmake -S . -B $(TSAN_DIR) -DCMAKE_BUILD_TYPE=Debug -DNOMLET2_TSAN=ON -DNOMLET2_WERROR=ON >/dev/null
	@cmake --build $(TSAN_DIR) -j $(JOBS) --target nomlet2_thread_tests
	@cd $(TSAN_DIR) && ctest --output-on-failure -j $(JOBS) -L tsan
	@$(RUN_RELEASE_TESTS)
	@$(RUN_FUZZ_CORPORA)

# The release's flags (-O3) with warnings as errors, in one tree for all of it: the program that
# `make build` makes, the release test program, the benchmarks and the sound check; and the fuzz
# programs. The optimiser finds warnings the checked build never sees.
check-builds: deps fuzz-programs
	@$(CONFIGURE_RELEASE_TEST)
	@cmake --build $(RELEASE_TEST_DIR) -j $(JOBS) --target all nomlet2_soundcheck

# The test program built as the release is, run once in one process: a test that passes only because
# the checked build holds freed memory back fails here.
CONFIGURE_RELEASE_TEST = cmake -S . -B $(RELEASE_TEST_DIR) -DCMAKE_BUILD_TYPE=Release -DNOMLET2_WERROR=ON \
	-DNOMLET2_BENCH=ON >/dev/null
RUN_RELEASE_TESTS = cd $(RELEASE_TEST_DIR) && NOMLET2_HOME=$$PWD/test-home NOMLET2_DRIVER=headless \
	./tests/nomlet2_tests --gtest_shuffle

test-release: deps
	@$(CONFIGURE_RELEASE_TEST)
	@cmake --build $(RELEASE_TEST_DIR) -j $(JOBS) --target nomlet2_tests
	@$(RUN_RELEASE_TESTS)

bench: deps
	@cmake -S . -B $(BENCH_DIR) -DCMAKE_BUILD_TYPE=Release -DNOMLET2_TESTS=OFF -DNOMLET2_BENCH=ON >/dev/null
	@cmake --build $(BENCH_DIR) -j $(JOBS)
	$(BENCH_DIR)/bench/nomlet2_bench
	$(BENCH_DIR)/bench/nomlet2_gamescreen_bench

# Fuzzes the WAVE chunk walks and then the settings file's reader, FUZZ_SECONDS each; new finds go to
# $(FUZZ_DIR)/found and $(FUZZ_DIR)/found-regfile, the kept corpora are read only.
fuzz: deps fuzz-programs
	@mkdir -p $(FUZZ_DIR)/found $(FUZZ_DIR)/found-regfile
	$(FUZZ_DIR)/wave_chunks_fuzz -max_total_time=$(FUZZ_SECONDS) $(FUZZ_DIR)/found tests/fuzz/corpus
	$(FUZZ_DIR)/reg_file_fuzz -max_total_time=$(FUZZ_SECONDS) -max_len=65536 \
		$(FUZZ_DIR)/found-regfile tests/fuzz/regfile-corpus

# The fuzz programs' own tree (CMakeLists.txt, NOMLET2_FUZZ), which rebuilds only what changed. Debug
# keeps the checks of assert(); the tree adds -O1. CC and CXX are read only when the tree is first made.
fuzz-programs: deps
	@CC=clang CXX=clang++ cmake -S . -B $(FUZZ_DIR) -DCMAKE_BUILD_TYPE=Debug -DNOMLET2_FUZZ=ON \
		-DNOMLET2_WERROR=ON >/dev/null
	@cmake --build $(FUZZ_DIR) -j $(JOBS)

# Each kept input once through its fuzz program, writing nothing: what fuzzing once found stays mended.
# The log is shown only when an input fails.
RUN_FUZZ_CORPORA = { $(FUZZ_DIR)/wave_chunks_fuzz tests/fuzz/corpus/* && \
	$(FUZZ_DIR)/reg_file_fuzz tests/fuzz/regfile-corpus/*; } >$(FUZZ_DIR)/corpora.log 2>&1 || \
	{ cat $(FUZZ_DIR)/corpora.log; exit 1; }

# Writes the stored pictures of the game screen anew (tests/golden), after a deliberate change of the
# artwork or the layout; look at them before committing.
golden-pictures: deps
	@cmake -S . -B $(TEST_DIR) -DCMAKE_BUILD_TYPE=Debug -DNOMLET2_SANITIZE=ON -DNOMLET2_WERROR=ON >/dev/null
	@cmake --build $(TEST_DIR) -j $(JOBS) --target nomlet2_tests
	@cd $(TEST_DIR) && NOMLET2_UPDATE_GOLDEN=1 NOMLET2_HOME=$$PWD/test-home NOMLET2_DRIVER=headless \
		./tests/nomlet2_tests --gtest_filter='EveryLayout/GameScreenPictures.*'

# Plays the six sounds through both players on the host's audio, to be listened to.
sound-check: build
	@cmake --build $(RELEASE_DIR) -j $(JOBS) --target nomlet2_soundcheck
	$(RELEASE_DIR)/nomlet2_soundcheck

# Every picture of the resource manifest at 3x on one page, for review.
contact-sheet: deps
	@$(PYTHON) tools/contact_sheet.py --manifest resources/manifest.txt --out build/contact-sheet.png

# Format before committing; `make test` fails on a file that differs from what this writes.
# Each first makes sure there is a clang-format 14, so that its absence is said once and not taken for
# misformatted files.
format: deps
	@$(CLANG_FORMAT) --version >/dev/null
	@$(FORMATTED) | xargs -0 $(CLANG_FORMAT) -i

format-check: deps
	@$(CLANG_FORMAT) --version >/dev/null
	@$(FORMATTED) | xargs -0 $(CLANG_FORMAT) --dry-run --Werror || \
		{ echo "Files above are not formatted: run make format." >&2; exit 1; }

clean:
	rm -rf build

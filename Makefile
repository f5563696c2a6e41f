# Thin front door over CMake. `make run` and `make test` do all set-up themselves.
JOBS ?= $(shell nproc)
RELEASE_DIR := build/release
TEST_DIR := build/test
RELEASE_TEST_DIR := build/release-test
BENCH_DIR := build/bench
TSAN_DIR := build/tsan
FUZZ_DIR := build/fuzz
FUZZ_SECONDS ?= 60
# The artwork tools need Debian's python3-pil, which only the system interpreter sees.
PYTHON ?= $(if $(wildcard /usr/bin/python3),/usr/bin/python3,python3)

.PHONY: all deps build run test test-release bench fuzz sound-check format clean contact-sheet golden-pictures

all: build

deps:
	@tools/setup-deps.sh

build: deps
	@cmake -S . -B $(RELEASE_DIR) -DCMAKE_BUILD_TYPE=Release -DNOMLET2_TESTS=OFF >/dev/null
	@cmake --build $(RELEASE_DIR) -j $(JOBS)

run: build
	$(RELEASE_DIR)/nomlet2

test: deps
	@cmake -S . -B $(TEST_DIR) -DCMAKE_BUILD_TYPE=Debug -DNOMLET2_SANITIZE=ON -DNOMLET2_WERROR=ON >/dev/null
	@cmake --build $(TEST_DIR) -j $(JOBS)
	@cd $(TEST_DIR) && ctest --output-on-failure -j $(JOBS)
	@cmake -S . -B $(TSAN_DIR) -DCMAKE_BUILD_TYPE=Debug -DNOMLET2_TSAN=ON -DNOMLET2_WERROR=ON >/dev/null
	@cmake --build $(TSAN_DIR) -j $(JOBS) --target nomlet2_thread_tests
	@cd $(TSAN_DIR) && ctest --output-on-failure -j $(JOBS) -L tsan

# The test program built as the release is, run once in one process: a test that passes only because
# the checked build holds freed memory back fails here. Not part of `test`: it is a second whole build.
test-release: deps
	@cmake -S . -B $(RELEASE_TEST_DIR) -DCMAKE_BUILD_TYPE=Release -DNOMLET2_WERROR=ON >/dev/null
	@cmake --build $(RELEASE_TEST_DIR) -j $(JOBS) --target nomlet2_tests
	@cd $(RELEASE_TEST_DIR) && NOMLET2_HOME=$$PWD/test-home NOMLET2_DRIVER=headless \
		./tests/nomlet2_tests --gtest_shuffle

bench: deps
	@cmake -S . -B $(BENCH_DIR) -DCMAKE_BUILD_TYPE=Release -DNOMLET2_TESTS=OFF -DNOMLET2_BENCH=ON >/dev/null
	@cmake --build $(BENCH_DIR) -j $(JOBS)
	$(BENCH_DIR)/bench/nomlet2_bench
	$(BENCH_DIR)/bench/nomlet2_gamescreen_bench

# Fuzzes the WAVE chunk walks and then the settings file's reader, FUZZ_SECONDS each; new finds go to
# $(FUZZ_DIR)/found and $(FUZZ_DIR)/found-regfile, the kept corpora are read only.
fuzz: deps
	@mkdir -p $(FUZZ_DIR)/found $(FUZZ_DIR)/found-regfile
	clang++ -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -I. -Iplatform/include -Iplatform/core \
		tests/fuzz/WaveChunksFuzz.cpp sound/WaveChunks.cpp platform/core/audio/RiffWave.cpp \
		-o $(FUZZ_DIR)/wave_chunks_fuzz
	clang++ -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -Iplatform/include -Iplatform/core \
		tests/fuzz/RegFileFuzz.cpp platform/core/registry/RegFileFormat.cpp \
		platform/core/registry/RegistryData.cpp platform/core/text/Utf8.cpp \
		-o $(FUZZ_DIR)/reg_file_fuzz
	$(FUZZ_DIR)/wave_chunks_fuzz -max_total_time=$(FUZZ_SECONDS) $(FUZZ_DIR)/found tests/fuzz/corpus
	$(FUZZ_DIR)/reg_file_fuzz -max_total_time=$(FUZZ_SECONDS) -max_len=65536 \
		$(FUZZ_DIR)/found-regfile tests/fuzz/regfile-corpus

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

format:
	@git ls-files '*.cpp' '*.h' | xargs clang-format -i

clean:
	rm -rf build

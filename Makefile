# The two commands of the README: `make run` and `make test`.
BUILD ?= build
JOBS ?= $(shell nproc)
ARGS ?=

FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60

.PHONY: all deps configure build run test test-sanitize bench fuzz web clean format format-check tidy

all: build

deps:
	@bash scripts/install-deps.sh

configure: deps
	@cmake --preset dev -B $(BUILD) > /dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

# Only the game is built for it. Without a display run-game.sh prints what to paste instead and
# exits with 3, which is an answer, not a failure of make.
run: configure
	@bash scripts/build-game.sh $(BUILD) $(JOBS)
	@bash scripts/run-game.sh $(BUILD)/app/housestack $(ARGS); status=$$?; [ $$status -eq 3 ] || exit $$status

test: build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS) --timeout 600

# The whole suite again, built with AddressSanitizer and UndefinedBehaviorSanitizer.
SAN_BUILD ?= build-debug
test-sanitize: deps
	@cmake --preset debug -B $(SAN_BUILD) > /dev/null
	@cmake --build $(SAN_BUILD) -j $(JOBS)
	@cd $(SAN_BUILD) && \
	  ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:strict_string_checks=1 \
	  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  LSAN_OPTIONS=suppressions=$(CURDIR)/cmake/lsan.supp:print_suppressions=0 \
	  ctest --output-on-failure -j $(JOBS) --timeout 900

# Every program runs; any that fails (a benchmark whose workload check failed) fails make.
bench: build
	@status=0; for b in $(BUILD)/bench/bench_*; do echo "== $$b"; $$b || status=1; done; exit $$status

# Every libFuzzer target of tests/fuzz (one per loader; clang, ASan and UBSan), each for
# FUZZ_SECONDS. New inputs collect in $(FUZZ_BUILD)/corpus; a crash input lands in
# tests/fuzz/crashes/<target>/, where the ordinary test run replays it once it is committed.
fuzz: deps
	@CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DHS_FUZZ=ON \
	  -DHS_BUILD_BENCH=OFF \
	  -DCMAKE_CXX_FLAGS="-fsanitize=address,undefined -fno-omit-frame-pointer" > /dev/null
	@cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzz_all
	@set -e; n=0; for exe in $(FUZZ_BUILD)/fuzz/fuzz_*; do \
	  t=$${exe##*/fuzz_}; n=$$((n + 1)); \
	  echo "== fuzz_$$t for $(FUZZ_SECONDS) s"; \
	  mkdir -p $(FUZZ_BUILD)/corpus/$$t tests/fuzz/crashes/$$t; \
	  $$exe -max_total_time=$(FUZZ_SECONDS) -print_final_stats=1 \
	    -artifact_prefix=tests/fuzz/crashes/$$t/ $(FUZZ_BUILD)/corpus/$$t tests/fuzz/corpus/$$t; \
	done; [ $$n -gt 0 ] || { echo "make fuzz: no fuzz target was built" >&2; exit 1; }

# The browser build: libraries built once into ~/.cache/housestack-web, the page in
# $(WEB_BUILD)/web (the script prints how to serve it). Not part of `make test`.
WEB_BUILD ?= build-web
web:
	@JOBS=$(JOBS) bash scripts/build-web.sh $(WEB_BUILD)

clean:
	@rm -rf $(BUILD) $(SAN_BUILD) $(FUZZ_BUILD)

# The tree's C++ layout is .clang-format's; `make format` applies it, `make format-check` fails
# on any file that differs from it.
FORMAT_FILES = git ls-files -z '*.cpp' '*.h' '*.hpp' '*.cc' '*.c'
format:
	@$(FORMAT_FILES) | xargs -0 clang-format -i

format-check:
	@$(FORMAT_FILES) | xargs -0 -P $(JOBS) -n 20 clang-format --dry-run -Werror && echo "format-check: every file is formatted"

# .clang-tidy's checks over every source the build compiles (the compile database of $(BUILD)),
# in parallel; any warning fails. The layering probes are left out: they are meant not to compile.
TIDY_DIRS = app|assets|audio|bench|camera|engine|game|persistence|scenes|shell|tests|toolkit|ui|util|web
tidy: build
	@run-clang-tidy -p $(BUILD) -j $(JOBS) -quiet '^$(CURDIR)/(?!tests/layering/probes/)($(TIDY_DIRS))/' > $(BUILD)/tidy.log 2>&1; \
	  status=$$?; grep -E 'warning:|error:' $(BUILD)/tidy.log | sort -u; \
	  [ $$status -eq 0 ] && echo "tidy: no findings" || { echo "tidy: findings above (whole log: $(BUILD)/tidy.log)" >&2; exit 1; }

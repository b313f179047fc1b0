# SPDX-License-Identifier: GPL-3.0-or-later
# Thin front for CMake. Every target first installs whatever Debian packages are missing.
BUILD      ?= build
ASAN_BUILD ?= build-asan
FUZZ_BUILD ?= build-fuzz
PKG_BUILD  ?= build-package
JOBS       ?= $(shell nproc)
PREFIX     ?= /usr/local
# WERROR=ON makes every compiler warning an error, WERROR=OFF not (CI gives ON); a tree configured
# before follows the value given. Without it each tree keeps what it was configured with (off).
WERROR     ?=
WERROR_FLAG = $(if $(WERROR),-DTILORA_WERROR=$(WERROR))
CONFIGURE  = cmake -S . -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo $(WERROR_FLAG)
# Brings an existing tree to the WERROR given (a quick configure; nothing is rebuilt when it
# already had that value).
FOLLOW_WERROR = $(if $(WERROR),cmake -B $(1) $(WERROR_FLAG) > /dev/null,true)

.PHONY: all setup build run test test-sanitize fuzz bench bench-window bench-optimal install uninstall package clean

all: build

setup:
	@bash tools/setup.sh

$(BUILD)/build.ninja: | setup
	$(CONFIGURE) -B $(BUILD)

build: setup $(BUILD)/build.ninja
	$(call FOLLOW_WERROR,$(BUILD))
	cmake --build $(BUILD) -j $(JOBS)

run: build
	./$(BUILD)/src/ui/tilora

test: build
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure --timeout 600 -j $(JOBS)

$(ASAN_BUILD)/build.ninja: | setup
	$(CONFIGURE) -B $(ASAN_BUILD) -DTILORA_SANITIZE=ON -DTILORA_BENCH=OFF

test-sanitize: setup $(ASAN_BUILD)/build.ninja
	$(call FOLLOW_WERROR,$(ASAN_BUILD))
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && QT_QPA_PLATFORM=offscreen \
	  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
	  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  ctest --output-on-failure --timeout 900 -j $(JOBS) -LE nosan

# libFuzzer on tilora-solve's argument and batch parsers, built with clang, for a bounded run.
fuzz:
	@bash tools/setup.sh fuzz
	test -f $(FUZZ_BUILD)/build.ninja || $(CONFIGURE) -B $(FUZZ_BUILD) \
	  -DCMAKE_CXX_COMPILER=clang++ -DTILORA_LIBFUZZER=ON -DTILORA_GUI=OFF -DTILORA_BENCH=OFF
	$(call FOLLOW_WERROR,$(FUZZ_BUILD))
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target tilora-cli-fuzzer
	cd $(FUZZ_BUILD) && ctest --output-on-failure -R CliLibFuzzer

bench: build
	./$(BUILD)/bench/tilora-bench
	./$(BUILD)/bench/tilora-korf --weights 100,50 --heuristics none,all

# The optimal solver: Korf's 100 on one core (databases built apart, in a private folder), the
# Manhattan IDA* beside it on the first 10, random 3X3 and 4X3 sets, 4X4 moves to go, database sizes;
# then the strong databases (built there too: some minutes, 1.3 GB) and every core: Korf 1-10,
# Korf's 100 with the 8-7 table on one core and on all, Korf 82 on one and on all, and 5X5 boards
# 400 random moves out.
bench-optimal: build
	./$(BUILD)/bench/tilora-bench-optimal --databases --strong

# A long search in the real window (offscreen) beside tilora-solve: speed ratio and input delay,
# and the input delay during a sweep from the Lab tab;
# then the moves to go of 4X4 boards scrambled by 100 moves: time to the count and input delay.
bench-window: build
	QT_QPA_PLATFORM=offscreen ./$(BUILD)/bench/window/tilora-bench-window --rounds 2
	QT_QPA_PLATFORM=offscreen ./$(BUILD)/bench/window/tilora-bench-moves-to-go

# install records the files it wrote (BUILD/install_manifest.txt), where it wrote them (DESTDIR,
# for a staged install, and PREFIX) and the folders it created; uninstall removes those files
# where they were written, then those folders once they are empty. DESTDIR (from the command
# line or the environment) reaches the scripts through the environment; uninstall finds it in
# the record, and refuses another.
install: build
	bash tools/install.sh $(BUILD) $(PREFIX)

uninstall:
	@bash tools/uninstall.sh $(BUILD)

# The Debian package tilora_<version>_<arch>.deb in PKG_BUILD, its metadata checked.
package:
	@bash tools/setup.sh package
	WERROR=$(WERROR) bash tools/package.sh $(PKG_BUILD) $(JOBS)

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD) $(PKG_BUILD)

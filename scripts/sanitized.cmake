# Initial cache of the sanitized build (build-asan/): clang, AddressSanitizer and
# UndefinedBehaviorSanitizer over everything, and the libFuzzer targets. scripts/test (with
# VIMBLE_SANITIZE=1) and scripts/fuzz configure with it.
set(CMAKE_CXX_COMPILER clang++ CACHE STRING "")
set(CMAKE_BUILD_TYPE Release CACHE STRING "")
# Assertions stay on; -O1 keeps the reports readable and the build quick.
set(CMAKE_CXX_FLAGS_RELEASE "-O1" CACHE STRING "")
set(VIMBLE_BUILD_TESTS ON CACHE BOOL "")
set(VIMBLE_BUILD_FUZZ ON CACHE BOOL "")

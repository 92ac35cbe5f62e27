# Sourced by the build and test scripts: how many jobs a build and ctest
# take. JOBS, else CMAKE_BUILD_PARALLEL_LEVEL, else one per core; a small
# or shared machine sets one of them.
jobs=${JOBS:-${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc 2>/dev/null || echo 2)}}

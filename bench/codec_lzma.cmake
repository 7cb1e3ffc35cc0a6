# 64 MiB of LZMA-alone: `nox-pack unlzma` and the decoder in memory against `xz --format=lzma -d`.
nox_bench(codec_lzma SOURCES codec_lzma_bench.cpp DEPENDS nox_platform)
add_dependencies(bench_codec_lzma nox-pack)
target_compile_definitions(bench_codec_lzma PRIVATE NOX_PACK_PATH="$<TARGET_FILE:nox-pack>")

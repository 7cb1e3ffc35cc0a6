# 64 MiB of XXTEA: the library against a plain loop of the rounds, and
# `nox-pack encrypt`/`decrypt` on files against the same cipher in memory.
nox_bench(codec_xxtea SOURCES codec_xxtea_bench.cpp DEPENDS nox_core)
add_dependencies(bench_codec_xxtea nox-pack)
target_compile_definitions(bench_codec_xxtea PRIVATE NOX_PACK_PATH="$<TARGET_FILE:nox-pack>")

# zelctl end to end against zel-sim, both as processes.
zel_test(cli_test cli_test.cpp TestMain.cpp)
target_compile_definitions(cli_test PRIVATE ZEL_SIM_PATH="$<TARGET_FILE:zel-sim>"
  ZELCTL_PATH="$<TARGET_FILE:zelctl>" ZEL_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
add_dependencies(cli_test zel-sim zelctl)

zel_test(commission_test commission_test.cpp TestMain.cpp)
target_link_libraries(commission_test PRIVATE zelcommission zelsim pcap)

# zelctl against misbehaving readers served in-process, so each reader's real block is seen.
zel_test(cli_integrity_test cli_integrity_test.cpp TestMain.cpp)
target_compile_definitions(cli_integrity_test PRIVATE ZELCTL_PATH="$<TARGET_FILE:zelctl>"
  ZEL_SIM_PATH="$<TARGET_FILE:zel-sim>")
target_link_libraries(cli_integrity_test PRIVATE zelsim)
add_dependencies(cli_integrity_test zelctl)

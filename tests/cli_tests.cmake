# zelctl end to end against zel-sim, both as processes.
zel_test(cli_test cli_test.cpp TestMain.cpp)
target_compile_definitions(cli_test PRIVATE ZEL_SIM_PATH="$<TARGET_FILE:zel-sim>"
  ZELCTL_PATH="$<TARGET_FILE:zelctl>" ZEL_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
add_dependencies(cli_test zel-sim zelctl)

zel_test(commission_test commission_test.cpp TestMain.cpp)
target_link_libraries(commission_test PRIVATE zelcommission zelsim pcap)

# The report's formats in-process, each read back by the tool a reader of the file would use.
zel_test(report_test report_test.cpp)
target_link_libraries(report_test PRIVATE zelcommission Qt6::Gui)
target_compile_definitions(report_test PRIVATE ZEL_SOURCE_DIR="${PROJECT_SOURCE_DIR}")

# zelctl end to end against zel-sim, both as processes.
# zelcli: the command table the help test walks.
zel_test(cli_test cli_test.cpp TestMain.cpp)
target_link_libraries(cli_test PRIVATE zelcli)
target_compile_definitions(cli_test PRIVATE ZEL_SIM_PATH="$<TARGET_FILE:zel-sim>"
  ZELCTL_PATH="$<TARGET_FILE:zelctl>" ZEL_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
add_dependencies(cli_test zel-sim zelctl)

zel_test(commission_test commission_test.cpp TestMain.cpp)
target_link_libraries(commission_test PRIVATE zelengine zelsim pcap)

# The commissioning core in-process: profiles, verified writes and renumberings, apply, the scan
# and the report's records, on a bus thread against simulated readers.
zel_test(core_test core_test.cpp TestMain.cpp)
target_link_libraries(core_test PRIVATE zelengine zelsim)

# zelctl against misbehaving readers served in-process, so each reader's real block is seen.
zel_test(cli_integrity_test cli_integrity_test.cpp TestMain.cpp)
target_compile_definitions(cli_integrity_test PRIVATE ZELCTL_PATH="$<TARGET_FILE:zelctl>"
  ZEL_SIM_PATH="$<TARGET_FILE:zel-sim>")
target_link_libraries(cli_integrity_test PRIVATE zelsim)
add_dependencies(cli_integrity_test zelctl)

# zelctl's own inputs and outputs, as processes; some against a simulated bus in the test.
zel_test(cli_inputs_test cli_inputs_test.cpp TestMain.cpp)
target_link_libraries(cli_inputs_test PRIVATE zelsim)
target_compile_definitions(cli_inputs_test PRIVATE ZEL_SIM_PATH="$<TARGET_FILE:zel-sim>"
  ZELCTL_PATH="$<TARGET_FILE:zelctl>")
add_dependencies(cli_inputs_test zel-sim zelctl)

# zelctl through Debian's ser2net in front of a line-timed zel-sim pseudo-terminal.
zel_test(cli_ser2net_test cli_ser2net_test.cpp TestMain.cpp)
target_compile_definitions(cli_ser2net_test PRIVATE ZEL_SIM_PATH="$<TARGET_FILE:zel-sim>"
  ZELCTL_PATH="$<TARGET_FILE:zelctl>")
add_dependencies(cli_ser2net_test zel-sim zelctl)

# The report's formats in-process, each read back by the tool a reader of the file would use.
zel_test(report_test report_test.cpp)
target_link_libraries(report_test PRIVATE zelreportpaint)
target_compile_definitions(report_test PRIVATE ZEL_SOURCE_DIR="${PROJECT_SOURCE_DIR}")

# Backups, restore and undo: zelctl against an in-process bus, each reader's whole block seen.
zel_test(cli_backup_test cli_backup_test.cpp TestMain.cpp)
target_compile_definitions(cli_backup_test PRIVATE ZELCTL_PATH="$<TARGET_FILE:zelctl>"
  ZEL_SIM_PATH="$<TARGET_FILE:zel-sim>"
  ZEL_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
target_link_libraries(cli_backup_test PRIVATE zelsim zelengine)
add_dependencies(cli_backup_test zelctl)

# Undo and the journal through zelctl against an in-process bus.
zel_test(cli_undo_test cli_undo_test.cpp TestMain.cpp)
target_compile_definitions(cli_undo_test PRIVATE ZELCTL_PATH="$<TARGET_FILE:zelctl>"
  ZEL_SIM_PATH="$<TARGET_FILE:zel-sim>")
target_link_libraries(cli_undo_test PRIVATE zelsim zelengine PkgConfig::SQLITE3)
add_dependencies(cli_undo_test zelctl)

# zelctl through ser2net's RFC 2217 port with the serial side at the wrong speed, and against
# a converter that refuses to change it.
zel_test(cli_rfc2217_test cli_rfc2217_test.cpp TestMain.cpp)
target_compile_definitions(cli_rfc2217_test PRIVATE ZEL_SIM_PATH="$<TARGET_FILE:zel-sim>"
  ZELCTL_PATH="$<TARGET_FILE:zelctl>")
add_dependencies(cli_rfc2217_test zel-sim zelctl)

# zelctl health against zel-sim's faults of the line, both as processes.
zel_test(cli_health_test cli_health_test.cpp TestMain.cpp)
target_compile_definitions(cli_health_test PRIVATE ZEL_SIM_PATH="$<TARGET_FILE:zel-sim>"
  ZELCTL_PATH="$<TARGET_FILE:zelctl>" ZEL_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
add_dependencies(cli_health_test zel-sim zelctl)

# Bus locks across data directories, users and other serial programs: zelctl as a process.
zel_test(cli_locks_test cli_locks_test.cpp TestMain.cpp)
target_link_libraries(cli_locks_test PRIVATE zelengine zelsim)
target_compile_definitions(cli_locks_test PRIVATE ZEL_SIM_PATH="$<TARGET_FILE:zel-sim>"
  ZELCTL_PATH="$<TARGET_FILE:zelctl>")
add_dependencies(cli_locks_test zel-sim zelctl)

# zelctl against an in-process bus whose replies come at a line's pace, stall or lose a probe.
zel_test(cli_paced_test cli_paced_test.cpp TestMain.cpp)
target_compile_definitions(cli_paced_test PRIVATE ZELCTL_PATH="$<TARGET_FILE:zelctl>"
  ZEL_SIM_PATH="$<TARGET_FILE:zel-sim>")
target_link_libraries(cli_paced_test PRIVATE zelsim)
add_dependencies(cli_paced_test zelctl)

# zelctl health --watch against zel-sim's faults of the line, both as processes.
zel_test(cli_watch_test cli_watch_test.cpp TestMain.cpp)
target_compile_definitions(cli_watch_test PRIVATE ZEL_SIM_PATH="$<TARGET_FILE:zel-sim>"
  ZELCTL_PATH="$<TARGET_FILE:zelctl>")
add_dependencies(cli_watch_test zel-sim zelctl)

# zelctl scan --line auto over a pseudo-terminal, an RFC 2217 converter and plain TCP, against
# an in-process bus whose readers sit at another line.
zel_test(cli_linesearch_test cli_linesearch_test.cpp TestMain.cpp)
target_compile_definitions(cli_linesearch_test PRIVATE ZELCTL_PATH="$<TARGET_FILE:zelctl>"
  ZEL_SIM_PATH="$<TARGET_FILE:zel-sim>")
target_link_libraries(cli_linesearch_test PRIVATE zelsim zelreader)
add_dependencies(cli_linesearch_test zelctl)

# The site engine without a face: each operation's run against in-process simulated buses.
zel_test(engine_test engine_test.cpp TestMain.cpp)
target_link_libraries(engine_test PRIVATE zelengine zelsim)

# zelctl plan against two zel-sim buses: the 40-door site, import and export.
zel_test(cli_plan_test cli_plan_test.cpp TestMain.cpp)
target_compile_definitions(cli_plan_test PRIVATE ZEL_SIM_PATH="$<TARGET_FILE:zel-sim>"
  ZELCTL_PATH="$<TARGET_FILE:zelctl>" ZEL_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
add_dependencies(cli_plan_test zel-sim zelctl)

# The simulated reader: its parts, and the real client against it.
zel_test(sim_test sim_test.cpp TestMain.cpp)
target_link_libraries(sim_test PRIVATE zelsim)

zel_test(protocol_sim_test protocol_sim_test.cpp TestMain.cpp)
target_link_libraries(protocol_sim_test PRIVATE zelsim)
target_compile_definitions(protocol_sim_test PRIVATE ZEL_SIM_PATH="$<TARGET_FILE:zel-sim>")
add_dependencies(protocol_sim_test zel-sim)

zel_test(fault_matrix_test fault_matrix_test.cpp TestMain.cpp)
target_link_libraries(fault_matrix_test PRIVATE zelsim)

zel_test(sim_tcp_test sim_tcp_test.cpp TestMain.cpp)
target_link_libraries(sim_tcp_test PRIVATE zelsim)
target_compile_definitions(sim_tcp_test PRIVATE ZEL_SIM_PATH="$<TARGET_FILE:zel-sim>")
add_dependencies(sim_tcp_test zel-sim)

# The UDP link end to end across two network namespaces (needs root, skips otherwise).
add_executable(udp_link_side UdpLinkSide.cpp)
target_link_libraries(udp_link_side PRIVATE zelcore Qt6::Core)
zel_test(udp_netns_test udp_netns_test.cpp TestMain.cpp)
target_compile_definitions(udp_netns_test PRIVATE ZEL_SIM_PATH="$<TARGET_FILE:zel-sim>"
                           UDP_LINK_SIDE_PATH="$<TARGET_FILE:udp_link_side>")
add_dependencies(udp_netns_test zel-sim udp_link_side)

# The link statistics of the reader core against misbehaving simulated readers.
zel_test(link_stats_test link_stats_test.cpp TestMain.cpp)
target_link_libraries(link_stats_test PRIVATE zelreader zelsim)

# The health check and its verdicts, on a bus thread against simulated faults.
zel_test(health_test health_test.cpp TestMain.cpp)
target_link_libraries(health_test PRIVATE zelengine zelsim)

# The live link check on a bus thread against simulated readers.
zel_test(link_watch_test link_watch_test.cpp TestMain.cpp)
target_link_libraries(link_watch_test PRIVATE zelengine zelsim)

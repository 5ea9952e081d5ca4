# The lookup routes against LookupPeer, a small program that plays the
# dictionary: on a private session bus and a virtual X server.
add_executable(lookup_peer LookupPeer.cpp)
target_link_libraries(lookup_peer PRIVATE Qt6::Widgets Qt6::DBus PkgConfig::XCB)

lom_add_qt_test(lookup_routes_test SOURCES LookupRoutesTest.cpp SESSION_BUS X_SERVER)
target_compile_definitions(lookup_routes_test PRIVATE LOM_LOOKUP_PEER="$<TARGET_FILE:lookup_peer>")
add_dependencies(lookup_routes_test lookup_peer)

# The connectivity probe tests run a local cpp-httplib server.
find_package(PkgConfig REQUIRED)
pkg_check_modules(CPP_HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
target_link_libraries(${name} PRIVATE PkgConfig::CPP_HTTPLIB Threads::Threads)

find_package(Threads REQUIRED)
find_package(PkgConfig REQUIRED)
find_package(fmt REQUIRED)
find_package(glm REQUIRED)
find_package(nlohmann_json REQUIRED)
find_package(GTest REQUIRED)
find_package(benchmark REQUIRED)

pkg_check_modules(wrapped REQUIRED IMPORTED_TARGET
    sdl2 SDL2_image glesv2 bullet freetype2 fontconfig fribidi openal sqlite3 libcurl libcrypto pugixml)
pkg_check_modules(httplib REQUIRED IMPORTED_TARGET cpp-httplib)

# The libraries that only the engine's .cpp files see.
add_library(engine_libraries INTERFACE)
target_link_libraries(engine_libraries INTERFACE PkgConfig::wrapped nlohmann_json::nlohmann_json)

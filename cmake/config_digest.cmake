# Run as a script: writes the MD5 of the file CONFIG into the source file OUTPUT. Without a CONFIG the digest is empty.
if(CONFIG)
    file(MD5 ${CONFIG} digest)
endif()
file(WRITE ${OUTPUT} "#include \"core/config/config_tools.h\"

std::string_view Halvenir::Config::ConfigTools::BuildDigest() {
    return \"${digest}\";
}
")

# Writes a C++ source holding the bundled data files as raw string literals.
# cmake -DOUT=file.cpp -DINSTRUMENTS=... -DACCOUNTS=... -DFRONT=... -P embed_data.cmake
file(WRITE ${OUT} "// Generated at build time from simfront/data; edit those files instead.\n"
  "#include \"simfront/embedded_data.h\"\n\nnamespace simfront {\n\n")
foreach(pair "kBundledInstrumentsCsv;${INSTRUMENTS}" "kBundledAccountsToml;${ACCOUNTS}" "kBundledFrontToml;${FRONT}")
  list(GET pair 0 name)
  list(GET pair 1 path)
  file(READ ${path} content)
  string(FIND "${content}" ")nuvdata\"" clash)
  if(NOT clash EQUAL -1)
    message(FATAL_ERROR "${path} contains the literal's closing delimiter")
  endif()
  file(APPEND ${OUT} "const char *const ${name} = R\"nuvdata(${content})nuvdata\";\n\n")
endforeach()
file(APPEND ${OUT} "} // namespace simfront\n")

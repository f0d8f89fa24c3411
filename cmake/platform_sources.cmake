# A platform seam is one header and two sources: NAME_posix.cpp for Linux and
# NAME_win32.cpp for Windows. Of the sources a glob found, this drops the
# other platform's, so no shared file needs an #ifdef.
function(nuvtrade_platform_sources var)
  set(kept)
  foreach(source IN LISTS ${var})
    if(source MATCHES "_win32\\.cpp$" AND NOT WIN32)
      continue()
    elseif(source MATCHES "_posix\\.cpp$" AND WIN32)
      continue()
    endif()
    list(APPEND kept ${source})
  endforeach()
  set(${var} ${kept} PARENT_SCOPE)
endfunction()

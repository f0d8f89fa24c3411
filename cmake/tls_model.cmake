# The thread-locals of what goes into the shared libraries, in the
# initial-exec model: each is then reached from the thread register instead
# of through a call to __tls_get_addr, which the general-dynamic model of
# position-independent code makes at every use (8-14% of a report's
# instructions). The loader gives a library opened with dlopen only a small
# static block for them (some hundreds of bytes), so what is larger lives on
# the heap behind a pointer (adapter/base/thread_own.h). ELF only: Windows
# reaches a DLL's thread-locals without such a call.
function(nuvtrade_initial_exec_tls target)
  if(NOT WIN32)
    target_compile_options(${target} PRIVATE -ftls-model=initial-exec)
  endif()
endfunction()

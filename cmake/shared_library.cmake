# How both shared libraries are made: named as on Windows (pcbtrans.dll,
# Jornalix.dll), or on ELF with a version script that keeps every symbol but
# the published ones local, and every reference resolved at link time.
function(pcbtrans_shared_library target version_script)
  if(WIN32)
    set_target_properties(${target} PROPERTIES PREFIX "")
    return()
  endif()
  target_link_options(${target} PRIVATE -Wl,--version-script=${version_script})
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${version_script})
  if(PCBTRANS_NO_UNDEFINED)
    target_link_options(${target} PRIVATE -Wl,--no-undefined)
  endif()
endfunction()

# zuno_module_root(target module): the target's headers are included as "module/file.h".
# Every module has an include root of its own that holds nothing but a link to the module's
# folder, so a target sees the modules it links to and no others.
function(zuno_module_root target module)
  set(root "${CMAKE_BINARY_DIR}/include-roots/${module}")
  if(NOT EXISTS "${root}/${module}")
    get_filename_component(parent "${root}/${module}" DIRECTORY)
    file(MAKE_DIRECTORY "${parent}")
    file(CREATE_LINK "${CMAKE_SOURCE_DIR}/${module}" "${root}/${module}" SYMBOLIC)
  endif()
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${target} INTERFACE "${root}")
  else()
    target_include_directories(${target} PUBLIC "${root}")
  endif()
endfunction()

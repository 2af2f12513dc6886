# Artwork: editable SVG sources rasterised at build time into the BMP and ICO files that a
# resource script names, compiled with windres into an object library that programs link.
#
# zuno_art_resources(target NUMBERS_FROM file ...
#                    BITMAPS id source ... ICONS id source ... APP_ICONS id source ...)
#   source is an SVG path relative to the calling folder, without ".svg"; a bitmap's source
#   may end in "@150" (any percentage) for the drawing rendered at that scale, for windows
#   that follow the screen's scaling. ICONS keep the
#   size they are drawn at; APP_ICONS are programs' icons, in 48, 32 and 16 pixels. An id is
#   the name of the code's constant for the resource number (`kBmpOkNormal`), looked up in
#   the C++ files NUMBERS_FROM names (relative to the source tree's top), so that each number
#   is written once, where the code reads it; or a resource name such as SMALL.
find_program(ZUNO_RSVG_CONVERT rsvg-convert REQUIRED)
find_program(ZUNO_IMAGEMAGICK_CONVERT convert REQUIRED)

# Sets, in the caller, ZUNO_RESOURCE_<name> for every `kName = number` the files define. A
# name given two different numbers by the files is an error.
function(zuno_resource_numbers)
  foreach(file IN LISTS ARGN)
    set(path "${PROJECT_SOURCE_DIR}/${file}")
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${path}")
    file(READ "${path}" text)
    string(REGEX MATCHALL "k[A-Za-z0-9]+ = [0-9]+" pairs "${text}")
    foreach(pair IN LISTS pairs)
      string(REGEX MATCH "^(k[A-Za-z0-9]+) = ([0-9]+)$" _ "${pair}")
      set(name "${CMAKE_MATCH_1}")
      set(number "${CMAKE_MATCH_2}")
      if(DEFINED ZUNO_RESOURCE_${name} AND NOT ZUNO_RESOURCE_${name} EQUAL number)
        message(FATAL_ERROR "${name} is ${ZUNO_RESOURCE_${name}} and ${number} in ${ARGN}")
      endif()
      set(ZUNO_RESOURCE_${name} ${number})
      set(ZUNO_RESOURCE_${name} ${number} PARENT_SCOPE)
    endforeach()
  endforeach()
endfunction()

function(zuno_art_resources target)
  cmake_parse_arguments(A "" "" "NUMBERS_FROM;BITMAPS;ICONS;APP_ICONS" ${ARGN})
  zuno_resource_numbers(${A_NUMBERS_FROM})
  set(out "${CMAKE_CURRENT_BINARY_DIR}/${target}")
  set(script "// Generated from ${CMAKE_CURRENT_LIST_FILE}: the rasterised artwork.\n")
  set(files "")
  foreach(kind BITMAP ICON APP_ICON)
    set(rc_kind ${kind})
    if(kind STREQUAL "BITMAP")
      set(entries ${A_BITMAPS})
      set(ext bmp)
      # Flat 24-bit colour: the masks' white must stay exactly white.
      set(convert_args -background "#000000" -alpha remove -alpha off -type TrueColor)
      set(prefix "BMP3:")
    elseif(kind STREQUAL "ICON")
      set(entries ${A_ICONS})
      set(ext ico)
      set(convert_args "")
      set(prefix "")
    else()
      set(entries ${A_APP_ICONS})
      set(rc_kind ICON)
      set(ext ico)
      set(convert_args -define icon:auto-resize=48,32,16)
      set(prefix "")
    endif()
    list(LENGTH entries n)
    if(n EQUAL 0)
      continue()
    endif()
    math(EXPR last "${n} - 1")
    foreach(i RANGE 0 ${last} 2)
      math(EXPR j "${i} + 1")
      list(GET entries ${i} id)
      list(GET entries ${j} source)
      if(id MATCHES "^k[A-Z]")
        if(NOT DEFINED ZUNO_RESOURCE_${id})
          message(FATAL_ERROR "${target}: ${id} is not defined in ${A_NUMBERS_FROM}")
        endif()
        set(id ${ZUNO_RESOURCE_${id}})
      endif()
      set(zoom "")
      if(source MATCHES "^(.+)@([0-9]+)$")
        set(svg "${CMAKE_CURRENT_SOURCE_DIR}/${CMAKE_MATCH_1}.svg")
        math(EXPR whole "${CMAKE_MATCH_2} / 100")
        math(EXPR hundredths "${CMAKE_MATCH_2} % 100")
        if(hundredths LESS 10)
          set(hundredths "0${hundredths}")
        endif()
        set(zoom --zoom "${whole}.${hundredths}")
      else()
        set(svg "${CMAKE_CURRENT_SOURCE_DIR}/${source}.svg")
      endif()
      set(png "${out}/${source}.png")
      set(result "${out}/${source}.${ext}")
      if(NOT result IN_LIST files)
        get_filename_component(dir "${result}" DIRECTORY)
        add_custom_command(
          OUTPUT "${result}"
          COMMAND ${CMAKE_COMMAND} -E make_directory "${dir}"
          COMMAND ${ZUNO_RSVG_CONVERT} ${zoom} "${svg}" -o "${png}"
          COMMAND ${ZUNO_IMAGEMAGICK_CONVERT} "${png}" ${convert_args} "${prefix}${result}"
          DEPENDS "${svg}"
          COMMENT "Rasterising ${source}.svg"
          VERBATIM)
        list(APPEND files "${result}")
      endif()
      string(APPEND script "${id} ${rc_kind} \"${result}\"\n")
    endforeach()
  endforeach()
  file(GENERATE OUTPUT "${out}.rc" CONTENT "${script}")
  set_source_files_properties("${out}.rc" PROPERTIES GENERATED TRUE OBJECT_DEPENDS "${files}")
  add_custom_target(${target}_files DEPENDS ${files})
  add_library(${target} OBJECT "${out}.rc")
  add_dependencies(${target} ${target}_files)
endfunction()

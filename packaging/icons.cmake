# The program's icon: one drawing, velt-section.svg, rendered at the sizes
# desktops ask for. Rendered when CMake configures, so that both the window
# icon's resources and the install rules find the pictures.
set(VELT_ICON_SVG ${CMAKE_CURRENT_LIST_DIR}/velt-section.svg)
set(VELT_ICON_SIZES 16 24 32 48 64 128 256)
set(VELT_ICON_DIR ${CMAKE_BINARY_DIR}/icons)
set_property(DIRECTORY ${CMAKE_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${VELT_ICON_SVG})

find_program(VELT_RSVG_CONVERT rsvg-convert)
if(NOT VELT_RSVG_CONVERT)
  message(FATAL_ERROR "rsvg-convert (Debian package librsvg2-bin) renders the program's icon: run scripts/deps")
endif()
foreach(size IN LISTS VELT_ICON_SIZES)
  set(png ${VELT_ICON_DIR}/${size}x${size}/velt-section.png)
  if(NOT EXISTS ${png} OR ${VELT_ICON_SVG} IS_NEWER_THAN ${png})
    file(MAKE_DIRECTORY ${VELT_ICON_DIR}/${size}x${size})
    execute_process(COMMAND ${VELT_RSVG_CONVERT} -w ${size} -h ${size} -o ${png} ${VELT_ICON_SVG}
                    RESULT_VARIABLE rendered)
    if(NOT rendered EQUAL 0)
      message(FATAL_ERROR "rsvg-convert could not render ${VELT_ICON_SVG} at ${size} pixels")
    endif()
  endif()
endforeach()

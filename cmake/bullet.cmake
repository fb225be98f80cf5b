# QX_BULLET_SOURCE names the unpacked source of the physics library, to build it here instead of linking the system's.
# Its packages for processors with a fused multiply-add are compiled to fuse, so their sums differ in the last bit
# from those of a processor without one, and what the physics gives reaches the wire. Built with the client's own
# rule that nothing is fused, it gives the same bits everywhere.
set(QX_BULLET_SOURCE "" CACHE PATH "Source of the physics library to build, or empty for the system's")
if(QX_BULLET_SOURCE)
  file(GLOB_RECURSE bullet_sources CONFIGURE_DEPENDS ${QX_BULLET_SOURCE}/src/LinearMath/*.cpp
       ${QX_BULLET_SOURCE}/src/BulletCollision/*.cpp ${QX_BULLET_SOURCE}/src/BulletDynamics/*.cpp)
  if(NOT bullet_sources)
    message(FATAL_ERROR "There is no physics library's source in ${QX_BULLET_SOURCE}")
  endif()
  add_library(qx_bullet STATIC ${bullet_sources})
  # It is not our code, and is compiled as its own authors do: without our warnings.
  target_compile_options(qx_bullet PRIVATE -w)
  set_target_properties(qx_bullet PROPERTIES POSITION_INDEPENDENT_CODE ON)
  target_compile_definitions(qx_bullet PUBLIC BT_USE_DOUBLE_PRECISION)
  target_include_directories(qx_bullet SYSTEM PUBLIC ${QX_BULLET_SOURCE}/src)
  # Found by the name of the system's package, so that every use of it takes this one.
  add_library(PkgConfig::bullet-float64 ALIAS qx_bullet)
endif()

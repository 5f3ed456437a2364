# quendra_program(<exe name> <library> <main source>)
# Each program is a library with its windows plus a tiny main, so tests link
# exactly the code the program runs.
function(quendra_program exe lib main)
  add_executable(${exe} ${main})
  target_link_libraries(${exe} PRIVATE ${lib} quendra_options)
  add_dependencies(${exe} quendra_program_folder)
endfunction()

# Shared precompiled Qt headers: every library reuses the frame's.
function(quendra_reuse_pch target)
  target_precompile_headers(${target} REUSE_FROM quendra_frame)
endfunction()

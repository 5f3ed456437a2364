# cmake -DQUENDRA_PROGRAM_DIR=<folder> -P ProgramFolder.cmake
if(NOT QUENDRA_PROGRAM_DIR)
  message(FATAL_ERROR "QUENDRA_PROGRAM_DIR no esta definido")
endif()
set(database_folder "${QUENDRA_PROGRAM_DIR}/Datos/BD")
file(MAKE_DIRECTORY "${database_folder}")
if(NOT EXISTS "${database_folder}/SIS_BD_CFGCN.cbd")
  file(WRITE "${database_folder}/SIS_BD_CFGCN.cbd" "QUENDRA\n")
endif()

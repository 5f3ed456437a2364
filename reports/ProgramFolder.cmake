# cmake -DQUENDRA_PROGRAM_DIR=<folder> -P ProgramFolder.cmake
if(NOT QUENDRA_PROGRAM_DIR)
  message(FATAL_ERROR "QUENDRA_PROGRAM_DIR no esta definido")
endif()
set(database_folder "${QUENDRA_PROGRAM_DIR}/Datos/BD")
file(MAKE_DIRECTORY "${database_folder}")
if(NOT EXISTS "${database_folder}/SIS_BD_CFGCN.cbd")
  file(WRITE "${database_folder}/SIS_BD_CFGCN.cbd" "QUENDRA\n")
endif()
# The settings name the database account: readable by their owner only.
if(NOT EXISTS "${database_folder}/SIS_BD.ini")
  file(COPY "${SETTINGS_TEMPLATE}" DESTINATION "${database_folder}"
    FILE_PERMISSIONS OWNER_READ OWNER_WRITE)
endif()

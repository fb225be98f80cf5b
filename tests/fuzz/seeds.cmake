# Gathers seeds for the doors from the sample's content as the build made it, a few small files of each kind:
# cmake -DSAMPLE=<build>/sample -DSOURCE=<checkout>/sample -DOUT=<folder> -P seeds.cmake
file(REMOVE_RECURSE ${OUT})

# take(door count limit glob...): up to `count` files of at most `limit` bytes, in the order of their paths.
function(take door count limit)
  file(GLOB_RECURSE files LIST_DIRECTORIES false ${ARGN})
  list(SORT files)
  set(taken 0)
  foreach(file IN LISTS files)
    file(SIZE ${file} size)
    if(taken LESS count AND size LESS_EQUAL limit)
      # Named by the file's folder and name, since files of different folders share names.
      get_filename_component(name ${file} NAME)
      get_filename_component(folder ${file} DIRECTORY)
      get_filename_component(folder ${folder} NAME)
      file(MAKE_DIRECTORY ${OUT}/${door})
      file(COPY_FILE ${file} ${OUT}/${door}/${folder}-${name})
      math(EXPR taken "${taken} + 1")
    endif()
  endforeach()
endfunction()

set(island ${SAMPLE}/generated/Scenes/GameWorld/Island/SubScenes)
take(manifests 8 4096 ${SAMPLE}/cdn/*/profile.txt ${SAMPLE}/cdn/*/1001 ${SAMPLE}/cdn/*/1001_F)
take(archives 2 80000 ${SAMPLE}/cdn/*/1.0.0/1.0.0.1/[A-F]*)
take(bundles 3 1024 ${SAMPLE}/content/*.bundle)
take(tiles 3 4096 ${island}/Terrain_0_0/*.tile.asset.bytes ${island}/Terrain_0_0/*.terrain.asset.bytes
     ${island}/Terrain_0_0/*.instances.asset.bytes)
take(tiles 1 20000 ${island}/Terrain_3_3/*.tile.asset.bytes)
take(tiles 1 140000 ${island}/Terrain_0_0/*.heights.asset.bytes)
take(tiles 2 100 ${island}/Terrain_0_0/*_L_0_C_*.png)
take(controllers 3 3000 ${SOURCE}/content/*.controller.json ${SAMPLE}/generated/*/AnimationSet.asset.json)
take(models 4 4096 ${SAMPLE}/generated/*.glb)
take(images 4 2400 ${SAMPLE}/generated/GUI/*.png ${island}/Terrain_3_3/*Basemap.png)
take(sounds 2 9000 ${SAMPLE}/generated/Sound/*.wav)
take(scenes 3 1024 ${SOURCE}/content/*.scene.json)
take(scenes 3 1024 ${SOURCE}/content/*.material.json)
take(scenes 3 1024 ${SOURCE}/content/Items/*.template.json)

-- Arrives from the CDN, in place of the built-in file of this name.
return { name = "Patch 1: swallowtail pennants" }

-- Which edition of the scripts is running. The sample's patch replaces this file, and the pennant's model with it.
return { name = "Built-in edition" }

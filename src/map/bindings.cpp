namespace qx {

void RegisterMap() {}

}  // namespace qx

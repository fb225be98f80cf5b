namespace qx {

void RegisterScript() {}

}  // namespace qx

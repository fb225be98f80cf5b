namespace qx {

void RegisterCore() {}

}  // namespace qx

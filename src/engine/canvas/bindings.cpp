namespace qx {

void RegisterCanvas() {}

}  // namespace qx

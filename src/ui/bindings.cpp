namespace qx {

void RegisterUi() {}

}  // namespace qx

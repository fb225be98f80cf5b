namespace qx {

void RegisterProtocol() {}

}  // namespace qx

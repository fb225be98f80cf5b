namespace qx {

void RegisterAvatar() {}

}  // namespace qx

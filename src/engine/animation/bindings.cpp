namespace qx {

void RegisterAnimationPlayback() {}

}  // namespace qx

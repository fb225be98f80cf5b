namespace qx {

void RegisterAnimation() {}

}  // namespace qx

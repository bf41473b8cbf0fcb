// Writes the modelDescription.xml of a unit of vmm_add_plant(): built at build time from the same
// objects as the unit and run once, so that the description is the declarations' own.
//   <program> <modelDescription.xml>

#include <cstdio>
#include <memory>
#include <new>
#include <string>

#include "vmm/plant.h"

namespace vmm_plant {
bool checkDeclarations(const vmm::Plant& plant, std::string* error);
std::string modelDescription(const vmm::Plant& plant);
}  // namespace vmm_plant

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <modelDescription.xml>\n", argv[0]);
    return 2;
  }
  std::unique_ptr<vmm::Plant> plant;
  try {
    plant = vmm::makePlant();
  } catch (const std::bad_alloc&) {
    std::fprintf(stderr, "vmm_add_plant: out of memory\n");
    return 1;
  }
  std::string error;
  if (!vmm_plant::checkDeclarations(*plant, &error)) {
    std::fprintf(stderr, "vmm_add_plant: %s\n", error.c_str());
    return 1;
  }
  const std::string xml = vmm_plant::modelDescription(*plant);
  std::FILE* file = std::fopen(argv[1], "wb");
  if (file == nullptr) {
    std::perror(argv[1]);
    return 1;
  }
  const bool written = std::fwrite(xml.data(), 1, xml.size(), file) == xml.size();
  if (std::fclose(file) != 0 || !written) {
    std::perror(argv[1]);
    return 1;
  }
  return 0;
}

#pragma once

#include <fstream>
#include <sstream>
#include <string>

namespace keldo::test {

// The bytes of a file under tests/fixtures.
inline std::string Fixture(const std::string& relative) {
  std::ifstream in(std::string(KELDO_FIXTURES) + "/" + relative, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  if (!in) throw std::runtime_error("missing fixture " + relative);
  return bytes.str();
}

}  // namespace keldo::test

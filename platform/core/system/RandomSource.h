#pragma once
// The seam behind rand15/srand15, so tests can stub the generator's values and see its seed.

namespace platform {

class RandomSource {
public:
    virtual ~RandomSource() = default;
    virtual void seed(unsigned seed) = 0;
    // 0..32767.
    virtual int next() = 0;
};

RandomSource& randomSource();
// Installs a source (borrowed); null puts the built-in generator back.
void setRandomSource(RandomSource* source);

} // namespace platform

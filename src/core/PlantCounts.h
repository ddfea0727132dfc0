#pragma once
// Plants gathered per plant kind, in the order the kinds were first met, so a
// result credited to the saved progress lists them the same way every run.
#include <cstddef>
#include <vector>

namespace Progress {
class PlantData;
}

namespace Core {

class PlantCounts {
public:
    // 16 bytes
    struct Entry {
        const Progress::PlantData* Plant = nullptr;
        int Count = 0;
    };

    // The count of plant; 0 when absent.
    int Get(const Progress::PlantData* plant) const {
        for (const Entry& e : _entries)
            if (e.Plant == plant) return e.Count;
        return 0;
    }
    // Adds quantity (may be negative); the count never drops below 0.
    void Add(const Progress::PlantData* plant, int quantity) {
        for (Entry& e : _entries) {
            if (e.Plant != plant) continue;
            e.Count = e.Count + quantity < 0 ? 0 : e.Count + quantity;
            return;
        }
        _entries.push_back({plant, quantity < 0 ? 0 : quantity});
    }
    const std::vector<Entry>& Entries() const { return _entries; }
    std::size_t Size() const { return _entries.size(); }
    bool Empty() const { return _entries.empty(); }
    void Clear() { _entries.clear(); }
    // Room for kinds plant kinds, so counting them allocates nothing.
    void Reserve(std::size_t kinds) { _entries.reserve(kinds); }

private:
    std::vector<Entry> _entries;
};

} // namespace Core

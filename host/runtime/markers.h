// The node that holds each marker, for links between nodes.
#pragma once

#include "c4d_baselist.h"

#include <array>
#include <memory>
#include <unordered_map>

namespace host
{
// Markers are handed out one after another, so the table keeps them in pages of consecutive markers: entering
// and taking out a node is a store into its page, with no allocation per node, which matters when a build of
// a large molecule makes and frees hundreds of thousands of nodes. A page goes when its last node does.
class MarkerTable
{
public:
    BaseList2D* Find(Int64 marker) const
    {
        const auto it = _pages.find(PageOf(marker));
        return it != _pages.end() ? it->second->nodes[SlotOf(marker)] : nullptr;
    }

    void Set(Int64 marker, BaseList2D* node)
    {
        std::unique_ptr<Page>& page = _pages[PageOf(marker)];
        if (page == nullptr)
            page = std::make_unique<Page>();
        BaseList2D*& slot = page->nodes[SlotOf(marker)];
        if (slot == nullptr)
            ++page->used;
        slot = node;
    }

    void Erase(Int64 marker)
    {
        const auto it = _pages.find(PageOf(marker));
        if (it == _pages.end())
            return;
        BaseList2D*& slot = it->second->nodes[SlotOf(marker)];
        if (slot == nullptr)
            return;
        slot = nullptr;
        if (--it->second->used == 0)
            _pages.erase(it);
    }

private:
    static constexpr int kPageBits = 12;
    static Int64 PageOf(Int64 marker) { return marker >> kPageBits; }
    static std::size_t SlotOf(Int64 marker) { return std::size_t(marker & ((Int64(1) << kPageBits) - 1)); }

    struct Page
    {
        std::array<BaseList2D*, std::size_t(1) << kPageBits> nodes{};
        int used = 0;
    };
    std::unordered_map<Int64, std::unique_ptr<Page>> _pages;
};
} // namespace host

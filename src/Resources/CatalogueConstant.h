#pragma once

#include "Platform/Ui/Nib.h"
#include "Resources/CellReuseId.h"
#include "Resources/AssetRef.h"
#include "Resources/TextTableEntry.h"

#include <QColor>
#include <QIcon>
#include <QString>
#include <QStringList>

#include <memory>
#include <mutex>
#include <optional>

class QObject;

namespace vimble {

class Bundle;

/// A constant of the catalogue `R`: it holds only its name until its first use, then makes its
/// value once, under a guard any thread may pass, and keeps it for the rest of the process.
/// `*constant` (or `constant->`) is the value; calling a constant looks its resource up anew.
class CatalogueConstant {
public:
    constexpr explicit CatalogueConstant(const char* name)
        : name_(name)
    {
    }
    CatalogueConstant(const CatalogueConstant&) = delete;
    CatalogueConstant& operator=(const CatalogueConstant&) = delete;

protected:
    /// The library's own bundle, where every constant looks its resource up.
    static std::shared_ptr<const Bundle> hostingBundle();

    QString name() const { return QString::fromLatin1(name_); }

    template <class Value, class Make>
    const Value& made(const Value*& slot, Make&& make) const
    {
        // Never released, so every reader may keep what it got.
        std::call_once(once_, [&] { slot = new Value(make()); });
        return *slot;
    }

private:
    const char* name_;
    mutable std::once_flag once_;
};

/// An entry of the string table.
class StringEntry : public CatalogueConstant {
public:
    using CatalogueConstant::CatalogueConstant;
    const TextTableEntry& operator*() const;
    const TextTableEntry* operator->() const { return &**this; }
    /// The key's text from the library's bundle; with preferred languages, from the language folder
    /// picked for them. The key itself when nothing holds it.
    QString operator()(const std::optional<QStringList>& preferredLanguages = std::nullopt) const;

private:
    mutable const TextTableEntry* entry_ = nullptr;
};

/// A colour asset.
class ColorEntry : public CatalogueConstant {
public:
    using CatalogueConstant::CatalogueConstant;
    const ColorAssetRef& operator*() const;
    const ColorAssetRef* operator->() const { return &**this; }
    /// The colour, or none when the bundle lacks it.
    std::optional<QColor> operator()() const;

private:
    mutable const ColorAssetRef* reference_ = nullptr;
};

/// An image asset.
class ImageEntry : public CatalogueConstant {
public:
    using CatalogueConstant::CatalogueConstant;
    const ImageAssetRef& operator*() const;
    const ImageAssetRef* operator->() const { return &**this; }
    /// The image, or none when the bundle lacks it.
    std::optional<QIcon> operator()() const;

private:
    mutable const ImageAssetRef* reference_ = nullptr;
};

/// A layout, through its descriptor.
template <class Descriptor>
class NibEntry : public CatalogueConstant {
public:
    using CatalogueConstant::CatalogueConstant;
    const Descriptor& operator*() const
    {
        return made(descriptor_, [] { return Descriptor(hostingBundle()); });
    }
    const Descriptor* operator->() const { return &**this; }
    /// The layout, read anew on every call.
    Nib operator()() const { return (**this).nib(); }
    /// A new instance of the layout, typed as its top-level widget; none when that widget is of
    /// another type. The owner may be null.
    auto operator()(QObject* owner) const { return (**this).firstView(owner); }

private:
    mutable const Descriptor* descriptor_ = nullptr;
};

/// The reuse identifier of a table cell class.
template <class Cell>
class ReuseIdentifierEntry : public CatalogueConstant {
public:
    using CatalogueConstant::CatalogueConstant;
    const CellReuseId<Cell>& operator*() const
    {
        return made(identifier_, [this] { return CellReuseId<Cell>(name()); });
    }
    const CellReuseId<Cell>* operator->() const { return &**this; }

private:
    mutable const CellReuseId<Cell>* identifier_ = nullptr;
};

} // namespace vimble
